/*
 * Sends the subtitle choice to the subtitle inputer and the visibility to the canvas render; a
 * command whose module is absent does nothing.
 */
#include "component/player/player_command/change_subtitle_commands.h"

#include "module/render/video/canvas_render.h"
#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia {

void ChangeSubtitleCommand::execute() {
    if (modules_->subtitle_inputer)
        modules_->subtitle_inputer->load_subtitle(name_);
}

void ChangeSubtitleEnableCommand::execute() {
    if (modules_->canvas_render)
        modules_->canvas_render->set_subtitle_enable(enable_);
}

}  // namespace ZMedia

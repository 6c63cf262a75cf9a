#include "component/player/player_command/change_subtitle_commands.h"

#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia {

void ChangeSubtitleCommand::execute() {
    if (modules_->subtitle_inputer)
        modules_->subtitle_inputer->load_subtitle(name_);
}

}  // namespace ZMedia

/*
 * Starts a play from an input and a detector that a media item has prepared. The old pipeline is
 * torn down, the handed-over parts move into the player's modules, and the stages are connected to
 * them. Listening to the detector comes last, so its report finds everything connected.
 */
#include "component/player/player_state/media_item_prepare_state.h"

#include "common/model/media_model.h"
#include "common/notify/notify_keys.h"
#include "common/transform/audio_transform_params.h"
#include "common/transform/video_transform_params.h"
#include "component/detector/cache_chain_consume_detector.h"
#include "component/detector/cache_chain_product_detector.h"
#include "component/player/media_item/media_item_command/media_item_commands.h"
#include "component/player/media_item/z_media_item_impl.h"
#include "component/player/player_command/error_change_state_command.h"
#include "component/player/player_command/i_player_command_handler.h"
#include "component/player/player_notify.h"
#include "component/player/player_state/pipeline_teardown.h"
#include "component/player/z_player_modules.h"
#include "component/player/z_player_settings.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/video/canvas_render.h"
#include "module/seek/seek_synchronizer.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

void PlayerMediaItemPrepareState::on_state_enter(int, const NotifyArgs &args) {
    ZMediaItemImpl *item = args.get_pointer<ZMediaItemImpl>(0);
    AudioTransformParams *audio_params = args.get_pointer<AudioTransformParams>(1);
    VideoTransformParams *video_params = args.get_pointer<VideoTransformParams>(2);
    MediaModel *model = args.get_pointer<MediaModel>(3);
    MediaItemHandOver *hand_over = args.get_pointer<MediaItemHandOver>(4);
    begin(args.get_int(5), false);
    // Must come before the hand-over: the teardown closes and frees whatever input is in the
    // modules, which would otherwise be the new one.
    tear_down_pipeline(context_);
    // Fills the per-play settings, so it has to run before the seek mode and decode type are read
    // below.
    reset();

    ZPlayerModules &modules = *context_.modules;
    ZPlayerSettings &settings = *context_.settings;
    // Moving leaves the hand-over without its input, and the modules own it from here. Both the
    // composite and the detector are used without a null test, so the hand-over must carry them.
    modules.input = std::move(hand_over->composite);
    // Listeners left from the item's time are dropped, so the input now reports to the player's
    // listener instead.
    modules.input->remove_all_notify_listeners();
    modules.input->add_notify_listener(context_.listener);
    modules.input->set_log(log_);
    modules.product_detector = std::move(hand_over->detector);
    modules.product_detector->set_log(log_);
    modules.product_detector->remove_all_notify_listeners();
    if (!item->is_stopped())
        item->used();

    modules.product_detector->attach_modules_except_input(modules.decoder.get(), modules.pre_transformer.get(),
                                                          modules.canvas_render.get(), modules.audio_render.get(),
                                                          modules.seek_synchronizer.get(), &settings.buffering);
    if (modules.consume_detector)
        modules.consume_detector->start(modules.canvas_render.get(), modules.audio_render.get());
    // The item opened the input ahead of this play, so the opening is reported here.
    notify_player(context_.listener, NotifyKeys::opened(), NOTIFY_STREAM_OPENED,
                  static_cast<int64_t>(modules.input->get_duration()));

    int serial = modules.input->get_serial();
    long position = modules.input->get_seek_position();
    bool accurate = settings.seek_mode.load() == 1;
    if (serial == -1)
        notify_player(context_.listener, NotifyKeys::global(), NOTIFY_START_SEEK_FAILED,
                      static_cast<int64_t>(position), accurate ? 1 : 0);
    // Types 1 to 3 are passed on as they are; anything else, such as 4, becomes 0.
    int priority = settings.decode_type >= 1 && settings.decode_type <= 3 ? settings.decode_type : 0;
    const RenderedStreams streams = connect_stages(priority, audio_params, video_params, serial, position, accurate);
    // A preloaded item plays only with both: an audio-only one is refused here.
    if (!streams.video || !streams.audio) {
        // The error state is posted as a command, not entered from inside this entry. If both
        // streams are missing, the video code is the one sent. Returning here leaves the input
        // without the resume below and this state not listening to the detector.
        context_.handler->post_high_priority(std::make_unique<ErrorChangeStateCommand>(
            context_.state_manager, streams.video ? NOTIFY_AUDIO_TRANSFORM_MISSING : NOTIFY_VIDEO_RENDER_BIND_FAILED));
        return;
    }
    ZLOG(log_, LOG_LEVEL_DEBUG, "PlayerMediaItemPrepareState pplay_media=%p", static_cast<void *>(item));
    ZLOG(log_, LOG_LEVEL_DEBUG, "PlayerMediaItemPrepareState mediamodel=%p", static_cast<void *>(model));
    ZLOG(log_, LOG_LEVEL_DEBUG, "PlayerMediaItemPrepareState pplay_media state=%d",
         static_cast<int>(item->get_current_state()));
    ZLOG(log_, LOG_LEVEL_DEBUG, "PlayerMediaItemPrepareState subtitle inputer start");
    if (model)
        connect_subtitles(*model);
    // The item may have paused its input; the demux would wait for ever.
    modules.input->resume();
    // Told at once whether the caches are filled; the first 13001 starts playback.
    modules.product_detector->add_notify_listener(this);
    modules.product_detector->add_notify_listener(context_.listener);
}

// The teardown takes only the player's listener off the detector, so this state has to remove
// itself, or the detector would go on calling a state that was left.
void PlayerMediaItemPrepareState::on_state_exit() {
    if (context_.modules->product_detector)
        context_.modules->product_detector->remove_notify_listener(this);
}

}  // namespace ZMedia

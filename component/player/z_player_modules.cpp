/*
 * Defines the module set's constructor and destructor beside the module headers: the struct's own
 * header only forward-declares those types, and unique_ptr needs a complete type to delete its
 * object.
 */
#include "component/player/z_player_modules.h"

#include "component/apm/z_player_apm.h"
#include "component/detector/cache_chain_consume_detector.h"
#include "component/detector/cache_chain_product_detector.h"
#include "module/clock/sync_clock_manager.h"
#include "module/codec/decoder.h"
#include "module/pretransformer/pre_transformer.h"
#include "module/render/audio/audio_render.h"
#include "module/render/video/canvas_render.h"
#include "module/seek/seek_synchronizer.h"
#include "module/stream/input_stream_composite.h"
#include "module/subtitle/decode/subtitle_decoder.h"
#include "module/subtitle/input/subtitle_inputer.h"

namespace ZMedia {

ZPlayerModules::ZPlayerModules() = default;

// Members are destroyed in reverse order of declaration: apm first, input last.
ZPlayerModules::~ZPlayerModules() = default;

}  // namespace ZMedia

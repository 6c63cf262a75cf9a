#pragma once

#include <memory>

#include "common/model/media_model.h"
#include "component/detector/cache_chain_product_detector.h"
#include "module/stream/input_stream_composite.h"

namespace ZMedia {

// A media item's input and its detector: the item's until a player takes
// them over.
struct ZMediaItemModules {
    // Freed in reverse: the detector listens to the input.
    std::unique_ptr<InputStreamComposite> composite;
    std::unique_ptr<CacheChainProductDetector> detector;
};

// What a player takes from an item that accepted its hand-over; what a
// player never gets to use is freed with it.
struct MediaItemHandOver {
    // Freed in reverse: the detector, then the input, then the model it reads.
    std::unique_ptr<MediaModel> model;
    std::unique_ptr<InputStreamComposite> composite;
    std::unique_ptr<CacheChainProductDetector> detector;
    long start_position = 0;

    bool complete() const { return composite && detector && model; }
};

}  // namespace ZMedia

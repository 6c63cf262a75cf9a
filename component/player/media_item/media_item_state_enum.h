/*
 * States of a media item; a refused command's report carries one as a plain int.
 */
#pragma once

namespace ZMedia {

enum class MediaItemStateEnum : int {
    ITEM_NONE = 100,
    ITEM_PREPARE = 101,
    ITEM_LOADING = 102,
    ITEM_PAUSE = 103,
    ITEM_STOP = 104,
    ITEM_ERROR = 105,
    ITEM_PREPARE_USE = 106,
    ITEM_USED = 107,
    ITEM_DISCARD = 108,
};

}  // namespace ZMedia

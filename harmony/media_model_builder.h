#pragma once

#include <memory>

#include <node_api.h>

#include "common/model/media_model.h"

namespace ZMedia {

// The media model of a JS media-model object; every record gets `log`.
std::unique_ptr<MediaModel> build_media_model(napi_env env, napi_value object, BaseLog *log);

}  // namespace ZMedia

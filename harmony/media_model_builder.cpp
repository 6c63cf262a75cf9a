/*
 * Copies a JS object into a MediaModel by reading isLive and walking two array properties, whose
 * elements become stream and subtitle records in the same order. A missing array leaves an empty
 * list, not a null one.
 */
#include "harmony/media_model_builder.h"

#include "harmony/napi_helper.h"

namespace ZMedia {

namespace {

// The elements of the named array property; none when it is missing.
template <typename Build> void for_each_element(napi_env env, napi_value object, const char *name, Build build) {
    napi_value array = nullptr;
    uint32_t length = 0;
    // A missing property reads as undefined with napi_ok, so it is the length call that fails on
    // it, as it does on any value that is not an array.
    if (napi_get_named_property(env, object, name, &array) != napi_ok ||
        napi_get_array_length(env, array, &length) != napi_ok)
        return;
    for (uint32_t i = 0; i < length; ++i) {
        napi_value element = nullptr;
        // An element that cannot be read is skipped, and the ones after it are still built.
        if (napi_get_element(env, array, i, &element) == napi_ok)
            build(element);
    }
}

}  // namespace

std::unique_ptr<MediaModel> build_media_model(napi_env env, napi_value object, BaseLog *log) {
    bool is_live = NAPIHelper::napi_value_convert_to_bool(env, object, "isLive");
    auto streams = std::make_unique<std::list<StreamElement *>>();
    for_each_element(env, object, "streamElements", [&](napi_value element) {
        // urlType and videoRenderType are cast straight from the JS numbers, so the values used in
        // JS have to match these enums. The URL method is not read from JS: each stream gets the
        // default.
        streams->push_back(new StreamElement(
            static_cast<URLType>(NAPIHelper::napi_value_convert_to_uint32(env, element, "urlType")),
            NAPIHelper::napi_value_convert_to_uint32(env, element, "quality"),
            NAPIHelper::napi_value_convert_to_string(env, element, "url"),
            NAPIHelper::napi_value_convert_to_string(env, element, "userType"),
            NAPIHelper::napi_value_convert_to_bool(env, element, "isSelected"),
            NAPIHelper::napi_value_convert_to_string(env, element, "backupUrl"),
            NAPIHelper::napi_value_convert_to_string(env, element, "referer"),
            static_cast<VideoRenderType>(
                NAPIHelper::napi_value_convert_to_uint32(env, element, "videoRenderType")),
            StreamElement::URL_METHOD_DEFAULT, log));
    });
    auto subtitles = std::make_unique<std::list<SubtitleElement *>>();
    for_each_element(env, object, "subtitleElements", [&](napi_value element) {
        subtitles->push_back(new SubtitleElement(
            NAPIHelper::napi_value_convert_to_string(env, element, "name"),
            NAPIHelper::napi_value_convert_to_string(env, element, "url"),
            NAPIHelper::napi_value_convert_to_string(env, element, "backupUrl"),
            NAPIHelper::napi_value_convert_to_bool(env, element, "isSelected"), log));
    });
    // release() hands both lists to the model as plain pointers; from here on the unique_ptrs no
    // longer delete them.
    return std::make_unique<MediaModel>(streams.release(), subtitles.release(), is_live, log);
}

}  // namespace ZMedia

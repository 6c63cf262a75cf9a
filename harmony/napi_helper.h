#pragma once

#include <cstdint>
#include <string>

#include <node_api.h>

namespace ZMedia {

// Conversions between JS values and the engine's. None of them throws: what
// cannot be read gives the documented fallback.
class NAPIHelper {
public:
    // The named property as int32; -1 when missing or not a number.
    static int32_t napi_value_convert_to_uint32(napi_env env, napi_value object, const char *name);
    // The named property by the bool rule; false when missing.
    static bool napi_value_convert_to_bool(napi_env env, napi_value object, const char *name);
    // A boolean as it is; a number counts as true when non-zero; else false.
    static bool napi_value_convert_to_bool(napi_env env, napi_value value);
    // The named property's whole text, or "napi_value_convert_to_string error".
    static std::string napi_value_convert_to_string(napi_env env, napi_value object,
                                                    const char *name);
    static napi_value bool_convert_to_napi_value(napi_env env, bool value);
    static napi_value uint32_convert_to_napi_value(napi_env env, int value);

    // Arguments: a non-number gives 0.
    static int32_t to_int32(napi_env env, napi_value value);
    static int64_t to_int64(napi_env env, napi_value value);
    static double to_double(napi_env env, napi_value value);
    // At most 1023 bytes; "" for a non-string.
    static std::string to_short_string(napi_env env, napi_value value);
    // The whole text; false for a non-string.
    static bool to_full_string(napi_env env, napi_value value, std::string *text);
    // A BigInt that fits 64 bits unsigned exactly.
    static bool to_exact_uint64(napi_env env, napi_value value, uint64_t *result);
    // A surface id: a BigInt read exactly, or a whole Number from 0 to 2^53;
    // anything else is 0, no window.
    static uint64_t to_surface_id(napi_env env, napi_value value);

    static bool is_function(napi_env env, napi_value value);
    static bool is_array(napi_env env, napi_value value);
    static napi_value undefined(napi_env env);
    static napi_value bigint(napi_env env, uint64_t value);

    static constexpr const char *STRING_ERROR = "napi_value_convert_to_string error";
};

}  // namespace ZMedia

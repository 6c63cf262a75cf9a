/*
 * Reads and makes JS values through Node-API, turning each failed status into a fallback value
 * instead of passing it on. The named variants fetch the property first and then convert it like a
 * plain value. Most fallbacks are also possible real values, so a caller that must tell them apart
 * needs to_full_string or to_exact_uint64, which report success separately.
 */
#include "harmony/napi_helper.h"

#include <cmath>

#include <vector>

namespace ZMedia {

namespace {

constexpr size_t SHORT_STRING_BUFFER = 1024;

// A missing property comes back as JS undefined, not null, and is refused later by the type check
// of the conversion. Null means that the lookup itself failed.
napi_value named_property(napi_env env, napi_value object, const char *name) {
    napi_value value = nullptr;
    if (napi_get_named_property(env, object, name, &value) != napi_ok)
        return nullptr;
    return value;
}

}  // namespace

// The value is read and returned signed, so a property that really holds -1 looks the same as a
// missing one.
int32_t NAPIHelper::napi_value_convert_to_uint32(napi_env env, napi_value object,
                                                 const char *name) {
    napi_value value = named_property(env, object, name);
    int32_t result = -1;
    if (!value || napi_get_value_int32(env, value, &result) != napi_ok)
        return -1;
    return result;
}

bool NAPIHelper::napi_value_convert_to_bool(napi_env env, napi_value object, const char *name) {
    napi_value value = named_property(env, object, name);
    return value && napi_value_convert_to_bool(env, value);
}

bool NAPIHelper::napi_value_convert_to_bool(napi_env env, napi_value value) {
    bool result = false;
    napi_status status = napi_get_value_bool(env, value, &result);
    if (status == napi_ok)
        return result;
    // Only the "not a boolean" status leads on to the number reading: 2 gives true, 0 gives false,
    // and a string fails both readings and gives false.
    if (status != napi_boolean_expected)
        return false;
    uint32_t number = 0;
    return napi_get_value_uint32(env, value, &number) == napi_ok && number != 0;
}

std::string NAPIHelper::napi_value_convert_to_string(napi_env env, napi_value object,
                                                     const char *name) {
    napi_value value = named_property(env, object, name);
    std::string text;
    if (!value || !to_full_string(env, value, &text))
        return STRING_ERROR;
    return text;
}

napi_value NAPIHelper::bool_convert_to_napi_value(napi_env env, bool value) {
    napi_value result = nullptr;
    napi_get_boolean(env, value, &result);
    return result;
}

// Creates a signed number, so -1 reaches JS as -1.
napi_value NAPIHelper::uint32_convert_to_napi_value(napi_env env, int value) {
    napi_value result = nullptr;
    napi_create_int32(env, value, &result);
    return result;
}

int32_t NAPIHelper::to_int32(napi_env env, napi_value value) {
    int32_t result = 0;
    if (napi_get_value_int32(env, value, &result) != napi_ok)
        return 0;
    return result;
}

int64_t NAPIHelper::to_int64(napi_env env, napi_value value) {
    int64_t result = 0;
    if (napi_get_value_int64(env, value, &result) != napi_ok)
        return 0;
    return result;
}

double NAPIHelper::to_double(napi_env env, napi_value value) {
    double result = 0;
    if (napi_get_value_double(env, value, &result) != napi_ok)
        return 0;
    return result;
}

std::string NAPIHelper::to_short_string(napi_env env, napi_value value) {
    char buffer[SHORT_STRING_BUFFER] = {};
    size_t length = 0;
    // The size includes the terminating zero, so a text of 1500 bytes is cut to 1023.
    if (napi_get_value_string_utf8(env, value, buffer, sizeof(buffer), &length) != napi_ok)
        return "";
    return std::string(buffer);
}

bool NAPIHelper::to_full_string(napi_env env, napi_value value, std::string *text) {
    size_t length = 0;
    // Without a buffer the call only reports the length in bytes, not counting the terminator:
    // "abc" gives 3, and the buffer below gets 4.
    if (napi_get_value_string_utf8(env, value, nullptr, 0, &length) != napi_ok)
        return false;
    std::vector<char> buffer(length + 1, '\0');
    if (napi_get_value_string_utf8(env, value, buffer.data(), buffer.size(), &length) != napi_ok)
        return false;
    // Assigning by length keeps zero bytes inside the text. On failure the caller's string is left
    // as it was.
    text->assign(buffer.data(), length);
    return true;
}

bool NAPIHelper::to_exact_uint64(napi_env env, napi_value value, uint64_t *result) {
    bool lossless = false;
    uint64_t read = 0;
    // A negative BigInt or one of 2^64 and above is read but flagged as not lossless, and *result
    // stays untouched.
    if (napi_get_value_bigint_uint64(env, value, &read, &lossless) != napi_ok || !lossless)
        return false;
    *result = read;
    return true;
}

uint64_t NAPIHelper::to_surface_id(napi_env env, napi_value value) {
    uint64_t id = 0;
    if (to_exact_uint64(env, value, &id))
        return id;
    // The type is checked first because to_double answers 0 for a non-number, which would hide the
    // difference.
    napi_valuetype type = napi_undefined;
    if (!value || napi_typeof(env, value, &type) != napi_ok || type != napi_number)
        return 0;
    // The test below is written as !(number >= 0) so that NaN, which fails every comparison, is
    // refused too. 12.5 is refused because its floor is 12, and infinity by the upper bound.
    double number = to_double(env, value);
    // Past 2^53 a Number no longer names one id.
    if (!(number >= 0) || number > 9007199254740992.0 || std::floor(number) != number)
        return 0;
    return static_cast<uint64_t>(number);
}

bool NAPIHelper::is_function(napi_env env, napi_value value) {
    napi_valuetype type = napi_undefined;
    return value && napi_typeof(env, value, &type) == napi_ok && type == napi_function;
}

bool NAPIHelper::is_array(napi_env env, napi_value value) {
    bool array = false;
    return value && napi_is_array(env, value, &array) == napi_ok && array;
}

napi_value NAPIHelper::undefined(napi_env env) {
    napi_value result = nullptr;
    napi_get_undefined(env, &result);
    return result;
}

napi_value NAPIHelper::bigint(napi_env env, uint64_t value) {
    napi_value result = nullptr;
    napi_create_bigint_uint64(env, value, &result);
    return result;
}

}  // namespace ZMedia

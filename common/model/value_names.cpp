/*
 * Turns enum values into fixed names by using the value as a table index, so each table must list
 * its names in enum order without gaps.
 */
#include "common/model/network_type.h"
#include "common/model/seek_type_setting.h"
#include "common/model/url_type.h"

namespace ZMedia {

namespace {
template <int N>
const char *name_of(const char *const (&names)[N], int value) {
    // N is deduced from the table, so the bound follows its length: with two names, -1 and 2 both
    // give "".
    return value >= 0 && value < N ? names[value] : "";
}
}  // namespace

const char *get_network_type_name(NetworkType type) {
    static const char *const names[] = {"unknown", "WIFI", "MOBILE"};
    return name_of(names, type);
}

const char *get_seek_mode_name(SeekTypeSetting mode) {
    static const char *const names[] = {"NORMAL", "ACCURATE"};
    return name_of(names, mode);
}

const char *get_url_type_name(URLType type) {
    static const char *const names[] = {"ZAUDIO_AND_VIDEO", "ZAUDIO", "ZVIDEO", "ZURLTYPE_INVALID"};
    return name_of(names, type);
}

}  // namespace ZMedia

// The "oh" device type and pixel format of our libavutil, and its text-set
// 64-bit option type.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/dict.h>
#include <libavutil/hwcontext.h>
#include <libavutil/hwcontext_oh.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace {

// Device options travel through an AVDictionary as text, so an address has to be printed in a form
// the option parser can turn back into the same pointer.
std::string pointer_text(const void *p) {
    char text[32];
    snprintf(text, sizeof(text), "%p", p);
    return text;
}

// av_log lines at error level while a test runs.
std::vector<std::string> g_errors;
// Lower av_log levels are more severe, so anything above AV_LOG_ERROR is dropped. The text is
// stored without a context prefix and with its newline, which lets the test compare whole strings;
// lines beyond 255 characters are cut.
void keep_errors(void *, int level, const char *format, va_list args) {
    if (level > AV_LOG_ERROR)
        return;
    char line[256];
    vsnprintf(line, sizeof(line), format, args);
    g_errors.push_back(line);
}

struct DeviceCase {
    const char *name;
    const char *device;
    // A vector of pairs keeps order and repeated keys, which the duplicate-key cases depend on.
    std::vector<std::pair<std::string, std::string>> options;
    int result;
    void *window;  // what the device context holds on success
};

class OhDeviceCreate : public testing::TestWithParam<DeviceCase> {};

// Only the addresses matter; two objects let a case tell which entry was taken.
int window_a, window_b;

TEST_P(OhDeviceCreate, ReadsTheWindowOrRefuses) {
    const DeviceCase &c = GetParam();
    AVDictionary *options = nullptr;
    // Without AV_DICT_MULTIKEY a second "native_window" would replace the first, and the device
    // code would see just one entry.
    for (const auto &[key, value] : c.options) av_dict_set(&options, key.c_str(), value.c_str(), AV_DICT_MULTIKEY);
    // The list is global and outlives a case, so lines of an earlier case must go first.
    g_errors.clear();
    av_log_set_callback(keep_errors);
    AVBufferRef *device = nullptr;
    const int ret = av_hwdevice_ctx_create(&device, AV_HWDEVICE_TYPE_OH, c.device, options, 0);
    // The default callback returns before the first check, so a failed assertion cannot leave
    // keep_errors installed.
    av_log_set_callback(av_log_default_callback);
    av_dict_free(&options);

    EXPECT_EQ(ret, c.result);
    // Branching on the actual result, not the expected one, keeps a null device from being
    // dereferenced when creation fails unexpectedly.
    if (ret == 0) {
        auto *context = reinterpret_cast<AVHWDeviceContext *>(device->data);
        EXPECT_EQ(context->type, AV_HWDEVICE_TYPE_OH);
        EXPECT_EQ(static_cast<AVOHDeviceContext *>(context->hwctx)->native_window, c.window);
    } else {
        EXPECT_EQ(device, nullptr);
        // This must be an ASSERT, since front() on an empty vector is undefined.
        ASSERT_FALSE(g_errors.empty());
        EXPECT_EQ(g_errors.front(), "Device selection unsupported.\n");
    }
    av_buffer_unref(&device);
}

// A null or empty device string is accepted, while "0" is refused even with a valid window. Of two
// good entries the later counts: window_a then window_b gives &window_b. A later entry that does
// not parse changes nothing, so window_a stays. With no usable entry, creation still succeeds and
// holds a null window.
INSTANTIATE_TEST_SUITE_P(
    Cases, OhDeviceCreate,
    testing::Values(DeviceCase{"pointer", nullptr, {{"native_window", pointer_text(&window_a)}}, 0, &window_a},
                    DeviceCase{"empty_device", "", {{"native_window", pointer_text(&window_a)}}, 0, &window_a},
                    DeviceCase{"device_zero", "0", {{"native_window", pointer_text(&window_a)}}, AVERROR_UNKNOWN,
                               nullptr},
                    DeviceCase{"last_entry_wins",
                               nullptr,
                               {{"native_window", pointer_text(&window_a)}, {"native_window", pointer_text(&window_b)}},
                               0,
                               &window_b},
                    DeviceCase{"no_window", nullptr, {}, 0, nullptr},
                    DeviceCase{"other_keys_ignored", nullptr, {{"window", pointer_text(&window_a)}}, 0, nullptr},
                    DeviceCase{"unparsable_keeps_earlier",
                               nullptr,
                               {{"native_window", pointer_text(&window_a)}, {"native_window", "not a pointer"}},
                               0,
                               &window_a}),
    [](const testing::TestParamInfo<DeviceCase> &info) { return info.param.name; });

TEST(OhDeviceType, NamesAndIteration) {
    EXPECT_EQ(av_hwdevice_find_type_by_name("oh"), AV_HWDEVICE_TYPE_OH);
    EXPECT_STREQ(av_hwdevice_get_type_name(AV_HWDEVICE_TYPE_OH), "oh");
    EXPECT_GT(AV_HWDEVICE_TYPE_OH, AV_HWDEVICE_TYPE_D3D12VA);

    // The build holds this implementation alone.
    std::vector<AVHWDeviceType> types;
    // AV_HWDEVICE_TYPE_NONE both starts the iteration and marks its end.
    for (auto t = av_hwdevice_iterate_types(AV_HWDEVICE_TYPE_NONE); t != AV_HWDEVICE_TYPE_NONE;
         t = av_hwdevice_iterate_types(t))
        types.push_back(t);
    // Comparing the whole list makes a second compiled-in type fail as well as a missing one.
    EXPECT_EQ(types, std::vector<AVHWDeviceType>{AV_HWDEVICE_TYPE_OH});

    // Other types keep their names but cannot be made.
    const AVHWDeviceType vaapi = av_hwdevice_find_type_by_name("vaapi");
    // Name lookup covers types the build does not implement, so finding a name does not mean a
    // device can be created.
    EXPECT_EQ(vaapi, AV_HWDEVICE_TYPE_VAAPI);
    AVBufferRef *device = nullptr;
    EXPECT_LT(av_hwdevice_ctx_create(&device, vaapi, nullptr, nullptr, 0), 0);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(av_hwdevice_ctx_alloc(vaapi), nullptr);
}

TEST(OhPixelFormat, DescriptorIsHardwareOnly) {
    EXPECT_GT(AV_PIX_FMT_OH, AV_PIX_FMT_D3D12);
    // AV_PIX_FMT_NB is one past the last format, so this holds only while AV_PIX_FMT_OH is the
    // final entry.
    EXPECT_EQ(AV_PIX_FMT_OH + 1, AV_PIX_FMT_NB);
    EXPECT_STREQ(av_get_pix_fmt_name(AV_PIX_FMT_OH), "oh");
    EXPECT_EQ(av_get_pix_fmt("oh"), AV_PIX_FMT_OH);
    const AVPixFmtDescriptor *desc = av_pix_fmt_desc_get(AV_PIX_FMT_OH);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->nb_components, 0);
    EXPECT_EQ(desc->log2_chroma_w, 0);
    EXPECT_EQ(desc->log2_chroma_h, 0);
    // Equality, not a bit test: any additional flag fails too.
    EXPECT_EQ(desc->flags, AV_PIX_FMT_FLAG_HWACCEL);
    EXPECT_EQ(desc->alias, nullptr);
    EXPECT_EQ(av_pix_fmt_desc_get_id(desc), AV_PIX_FMT_OH);
}

// A class of its own carries the option: no option of the system has this type.
struct TextOptions {
    // The AVOption functions take a plain object pointer and read the AVClass pointer from its
    // start, so this member must stay first.
    const AVClass *av_class;
    int64_t value;
};
// The default is 2^32, which would become 0 if cut to 32 bits. The entry with a null name ends the
// list.
const AVOption kTextOptions[] = {
    {"value", "a 64-bit number set from text", offsetof(TextOptions, value), AV_OPT_TYPE_INT64_TEXT,
     {.i64 = 4294967296LL}, static_cast<double>(INT64_MIN), static_cast<double>(INT64_MAX), 0, nullptr},
    {nullptr, nullptr, 0, AV_OPT_TYPE_FLAGS, {.i64 = 0}, 0, 0, 0, nullptr},
};
AVClass text_class() {
    AVClass c{};
    c.class_name = "TextOptions";
    c.item_name = av_default_item_name;
    c.option = kTextOptions;
    c.version = LIBAVUTIL_VERSION_INT;
    return c;
}
const AVClass kTextClass = text_class();

TEST(OhOptionType, Int64TextSetsReadsAndDefaults) {
    EXPECT_GT(AV_OPT_TYPE_INT64_TEXT, AV_OPT_TYPE_UINT);
    TextOptions object{&kTextClass, 0};
    av_opt_set_defaults(&object);
    EXPECT_EQ(object.value, 4294967296LL);
    // The call returns a positive value at the default, 0 otherwise and a negative error, so
    // "greater than 0" also rules out errors.
    EXPECT_GT(av_opt_is_set_to_default_by_name(&object, "value", 0), 0);

    // Rows share one object and run in order. The two refused texts therefore expect
    // 1234567890123, left by the row before them; "0" is refused just like "none".
    struct SetCase {
        const char *text;
        int result;
        int64_t value;
    };
    for (const SetCase &c : {SetCase{"-42", 0, -42}, SetCase{"1234567890123", 0, 1234567890123LL},
                             SetCase{"0", AVERROR(EINVAL), 1234567890123LL},
                             SetCase{"none", AVERROR(EINVAL), 1234567890123LL}}) {
        av_log_set_level(AV_LOG_QUIET);
        EXPECT_EQ(av_opt_set(&object, "value", c.text, 0), c.result) << c.text;
        av_log_set_level(AV_LOG_INFO);
        EXPECT_EQ(object.value, c.value) << c.text;
    }
    EXPECT_EQ(av_opt_set(&object, "value", nullptr, 0), AVERROR(EINVAL));

    int64_t read = 0;
    ASSERT_EQ(av_opt_get_int(&object, "value", 0, &read), 0);
    EXPECT_EQ(read, 1234567890123LL);
    uint8_t *text = nullptr;
    // av_opt_get allocates the string, and the caller has to free it.
    ASSERT_EQ(av_opt_get(&object, "value", 0, &text), 0);
    EXPECT_STREQ(reinterpret_cast<char *>(text), "1234567890123");
    av_free(text);

    // The numeric setter takes 7 without going through text, and moves the value off its default.
    ASSERT_EQ(av_opt_set_int(&object, "value", 7, 0), 0);
    EXPECT_EQ(object.value, 7);
    EXPECT_EQ(av_opt_is_set_to_default_by_name(&object, "value", 0), 0);

    // The copy starts at 0, so a 7 can only have come from av_opt_copy.
    TextOptions copy{&kTextClass, 0};
    ASSERT_EQ(av_opt_copy(&copy, &object), 0);
    EXPECT_EQ(copy.value, 7);
}

}  // namespace

// The builder calls: each step checks its value and can be told to fail.
#include <new>

#include "ohaudio/native_audiostreambuilder.h"
#include "registry.h"
#include "renderer.h"

using ZMedia::standin::ohaudio::BuilderStep;
using ZMedia::standin::ohaudio::Registry;

// The defaults form a complete format: 48000 Hz, stereo, 16-bit. Only the callbacks must be
// supplied before a renderer can be generated, and has_callbacks records that they were.
struct OH_AudioStreamBuilderStruct {
    OH_AudioRendererStruct::Format format{48000, 2, AUDIOSTREAM_SAMPLE_S16LE};
    OH_AudioRenderer_Callbacks callbacks{};
    void *user_data = nullptr;
    bool has_callbacks = false;
};

namespace {

// The setters and GenerateRenderer begin here, so a null builder is reported first, then an
// injected failure, and only then a bad value. Callers test the result as a condition, which
// relies on AUDIOSTREAM_SUCCESS being zero.
OH_AudioStream_Result check(OH_AudioStreamBuilder *builder, BuilderStep step) {
    if (!builder) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    return Registry::instance().injected(step);
}

}  // namespace

extern "C" {

OH_AudioStream_Result OH_AudioStreamBuilder_Create(OH_AudioStreamBuilder **builder, OH_AudioStream_Type type) {
    if (!builder || type != AUDIOSTREAM_TYPE_RENDERER) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    // Checked before the allocation, so an injected failure leaves the caller's pointer untouched
    // and the count of live builders unchanged.
    if (OH_AudioStream_Result r = Registry::instance().injected(BuilderStep::CREATE)) {
        return r;
    }
    *builder = new OH_AudioStreamBuilderStruct();
    Registry::instance().builder_created();
    return AUDIOSTREAM_SUCCESS;
}

// There is no injected failure for this step: a non-null builder is deleted and counted down,
// which keeps live_builders in balance with Create.
OH_AudioStream_Result OH_AudioStreamBuilder_Destroy(OH_AudioStreamBuilder *builder) {
    if (!builder) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    delete builder;
    Registry::instance().builder_destroyed();
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioStreamBuilder_SetSamplingRate(OH_AudioStreamBuilder *builder, int32_t rate) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::SET_SAMPLING_RATE)) {
        return r;
    }
    // Both ends are accepted: 8000 and 192000 pass, 7999 does not. A refused rate leaves the
    // earlier one in place.
    if (rate < 8000 || rate > 192000) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    builder->format.sample_rate = rate;
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioStreamBuilder_SetChannelCount(OH_AudioStreamBuilder *builder, int32_t channels) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::SET_CHANNEL_COUNT)) {
        return r;
    }
    // The count goes straight into the renderer's buffer size, so zero or a negative value must
    // not get past this point.
    if (channels < 1 || channels > 16) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    builder->format.channels = channels;
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioStreamBuilder_SetSampleFormat(OH_AudioStreamBuilder *builder,
                                                            OH_AudioStream_SampleFormat format) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::SET_SAMPLE_FORMAT)) {
        return r;
    }
    // The range test relies on the accepted formats being consecutive enumerators. A format let
    // through here also needs a case in bytes_per_sample, which otherwise returns 0 and leaves the
    // renderer with an empty buffer, and a branch in apply_volume.
    if (format < AUDIOSTREAM_SAMPLE_U8 || format > AUDIOSTREAM_SAMPLE_S32LE) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    builder->format.sample_format = format;
    return AUDIOSTREAM_SUCCESS;
}

OH_AudioStream_Result OH_AudioStreamBuilder_SetEncodingType(OH_AudioStreamBuilder *builder,
                                                            OH_AudioStream_EncodingType encoding) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::SET_ENCODING_TYPE)) {
        return r;
    }
    // Raw is the sole encoding accepted. It is checked but not stored, as nothing later in the
    // pipeline depends on it.
    return encoding == AUDIOSTREAM_ENCODING_TYPE_RAW ? AUDIOSTREAM_SUCCESS : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioStreamBuilder_SetRendererInfo(OH_AudioStreamBuilder *builder,
                                                            OH_AudioStream_Usage usage) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::SET_RENDERER_INFO)) {
        return r;
    }
    // The usage is validated and then dropped; it does not change how the renderer behaves.
    return usage == AUDIOSTREAM_USAGE_UNKNOWN || usage == AUDIOSTREAM_USAGE_MUSIC ? AUDIOSTREAM_SUCCESS
                                                                                 : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioStreamBuilder_SetRendererInterruptMode(OH_AudioStreamBuilder *builder,
                                                                     OH_AudioInterrupt_Mode mode) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::SET_RENDERER_INTERRUPT_MODE)) {
        return r;
    }
    // Both modes are accepted and neither is stored, so raise_interrupt acts the same whichever
    // was chosen.
    return mode == AUDIOSTREAM_INTERRUPT_MODE_SHARE || mode == AUDIOSTREAM_INTERRUPT_MODE_INDEPENDENT
               ? AUDIOSTREAM_SUCCESS
               : AUDIOSTREAM_ERROR_INVALID_PARAM;
}

OH_AudioStream_Result OH_AudioStreamBuilder_SetRendererCallback(OH_AudioStreamBuilder *builder,
                                                                OH_AudioRenderer_Callbacks callbacks,
                                                                void *user_data) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::SET_RENDERER_CALLBACK)) {
        return r;
    }
    // The write callback is mandatory because run_period calls it without a null test. The
    // interrupt callback may be null, since raise_interrupt checks it.
    if (!callbacks.OH_AudioRenderer_OnWriteData) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    builder->callbacks = callbacks;
    builder->user_data = user_data;
    builder->has_callbacks = true;
    return AUDIOSTREAM_SUCCESS;
}

// The renderer receives the settings as they are at this call, so a later configure reaches only
// renderers generated after it. The builder is not consumed: it can generate further renderers and
// still has to be destroyed by its owner.
OH_AudioStream_Result OH_AudioStreamBuilder_GenerateRenderer(OH_AudioStreamBuilder *builder,
                                                             OH_AudioRenderer **renderer) {
    if (OH_AudioStream_Result r = check(builder, BuilderStep::GENERATE_RENDERER)) {
        return r;
    }
    // On this or an earlier failure the renderer pointer is not written, so the caller must go by
    // the result and not by the pointer.
    if (!renderer || !builder->has_callbacks) {
        return AUDIOSTREAM_ERROR_INVALID_PARAM;
    }
    *renderer = new OH_AudioRendererStruct(builder->format, builder->callbacks, builder->user_data,
                                           Registry::instance().settings());
    return AUDIOSTREAM_SUCCESS;
}

}  // extern "C"

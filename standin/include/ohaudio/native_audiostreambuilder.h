// Builder of OS audio streams (stand-in).
#pragma once

#include "ohaudio/native_audiostream_base.h"

#ifdef __cplusplus
extern "C" {
#endif

// Collects the settings of an audio stream on a builder handle and makes a renderer from them. The
// user creates a builder for a stream type, calls the setters, generates the renderer and destroys
// the builder. Each call returns a result code, so new handles come back through
// pointer-to-pointer parameters.
OH_AudioStream_Result OH_AudioStreamBuilder_Create(OH_AudioStreamBuilder **builder, OH_AudioStream_Type type);
OH_AudioStream_Result OH_AudioStreamBuilder_Destroy(OH_AudioStreamBuilder *builder);
OH_AudioStream_Result OH_AudioStreamBuilder_SetSamplingRate(OH_AudioStreamBuilder *builder, int32_t rate);
OH_AudioStream_Result OH_AudioStreamBuilder_SetChannelCount(OH_AudioStreamBuilder *builder, int32_t channels);
OH_AudioStream_Result OH_AudioStreamBuilder_SetSampleFormat(OH_AudioStreamBuilder *builder,
                                                            OH_AudioStream_SampleFormat format);
OH_AudioStream_Result OH_AudioStreamBuilder_SetEncodingType(OH_AudioStreamBuilder *builder,
                                                            OH_AudioStream_EncodingType encoding);
OH_AudioStream_Result OH_AudioStreamBuilder_SetRendererInfo(OH_AudioStreamBuilder *builder,
                                                            OH_AudioStream_Usage usage);
OH_AudioStream_Result OH_AudioStreamBuilder_SetRendererInterruptMode(OH_AudioStreamBuilder *builder,
                                                                     OH_AudioInterrupt_Mode mode);
// The table is passed by value but user_data is a bare pointer, so what it points to must live as
// long as callbacks may use it.
OH_AudioStream_Result OH_AudioStreamBuilder_SetRendererCallback(OH_AudioStreamBuilder *builder,
                                                                OH_AudioRenderer_Callbacks callbacks,
                                                                void *user_data);
// The renderer is a handle of its own, given up with OH_AudioRenderer_Release rather than with the
// builder's destroy call.
OH_AudioStream_Result OH_AudioStreamBuilder_GenerateRenderer(OH_AudioStreamBuilder *builder,
                                                             OH_AudioRenderer **renderer);

#ifdef __cplusplus
}
#endif

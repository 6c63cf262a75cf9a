// Test controls of the stand-in.
#include "registry.h"
#include "renderer.h"

namespace ZMedia::standin::ohaudio {

void configure(const Settings &settings) {
    Registry::instance().configure(settings);
}

Settings settings() {
    return Registry::instance().settings();
}

// The result stays in force for each later call of that step until it is replaced or reset runs;
// injecting AUDIOSTREAM_SUCCESS lifts it.
void fail_step(BuilderStep step, OH_AudioStream_Result result) {
    Registry::instance().inject(step, result);
}

std::vector<Capture> captures() {
    return Registry::instance().captures();
}

int live_builders() {
    return Registry::instance().live_builders();
}

int live_renderers() {
    return Registry::instance().live_renderers();
}

OH_AudioRenderer *last_renderer() {
    return Registry::instance().last_renderer();
}

// The pointer is looked up among the live renderers before it is used, so a released one yields
// false.
bool pump(OH_AudioRenderer *renderer) {
    return renderer && Registry::instance().pump(renderer);
}

// Unlike pump, this uses the pointer directly, so the caller must keep the renderer alive for the
// whole call.
void raise_interrupt(OH_AudioRenderer *renderer, OH_AudioInterrupt_ForceType type, OH_AudioInterrupt_Hint hint) {
    if (renderer) {
        renderer->raise_interrupt(type, hint);
    }
}

void reset() {
    Registry::instance().reset();
}

}  // namespace ZMedia::standin::ohaudio

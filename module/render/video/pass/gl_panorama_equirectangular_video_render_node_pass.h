#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "common/graphics/opengl/i_gl_render_enviroment.h"
#include "module/render/video/pass/gl_draw_pass.h"

namespace ZMedia {

// Maps an equirectangular picture onto the inside of a unit sphere and draws
// the view of a camera at its centre into a 1920 by 1080 texture.
class GLPanoramaEquirectangularVideoRenderNodePass : public GLDrawPass {
public:
    static constexpr int OUT_WIDTH = 1920;
    static constexpr int OUT_HEIGHT = 1080;

    GLPanoramaEquirectangularVideoRenderNodePass(BaseLog *log, IGLRenderEnviroment *environment,
                                                 GLTextureManager *texture_manager);

    bool is_need_process(VideoFrame *frame, VideoTransformParams *params) override;

    // Projection times model for a vertical field of view (degrees), an
    // output aspect and the two view angles (degrees).
    static glm::mat4 view_matrix(float perspective, float aspect, float offset_x, float offset_y);
    void build_Sphere(int segments, float radius);
    int vertex_count() const { return vertex_count_; }
    int index_count() const { return index_count_; }

protected:
    bool draw(VideoFrame *frame, GLPassRenderTarget *target, VideoTransformParams *params, int view_width,
              int view_height, RenderRatio ratio) override;
    bool create_resource() override;
    void destroy_own_resource() override;

private:
    std::vector<float> vertices_;
    std::vector<float> texture_coordinates_;
    std::vector<uint16_t> indices_;
    int vertex_count_ = 0;
    int index_count_ = 0;
    GLuint position_buffer_ = 0;
    GLuint coordinate_buffer_ = 0;
    GLuint index_buffer_ = 0;
};

}  // namespace ZMedia

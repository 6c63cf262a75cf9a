/*
 * Checks how many textures GLTextureManager hands out for a frame budget, when it refuses, and
 * when its textures come and go. The budget is always the frame count plus 14, so the tests take
 * textures until they get null and compare the count. The deletion test looks at the pool's names
 * from a second context that shares objects with the pool's own.
 */
#include <GLES3/gl3.h>

#include <set>
#include <vector>

#include "common/graphics/opengl/gl_texture_manager.h"
#include "gl_test_support.h"
#include "harmony/module/utils/renderenviroment/pbuffer_egl_enviroment.h"

namespace ZMedia {
namespace {

using test::kPbufferSize;

class TextureManagerTest : public test::GLTest {
protected:
    // Takes textures until the pool refuses; their distinct non-zero names.
    std::set<unsigned> drain(GLTextureManager &pool) {
        std::set<unsigned> names;
        // The bound ends the loop even if the pool never refuses; it is far above the budgets used
        // here.
        for (int i = 0; i < 1000; ++i) {
            GL2DTexture *texture = pool.get_gltexture();
            if (!texture)
                break;
            EXPECT_NE(texture->texture_id(), 0u);
            // A set, so a texture handed out twice counts once and the size checks below also
            // prove the names distinct.
            names.insert(texture->texture_id());
        }
        return names;
    }
};

TEST_F(TextureManagerTest, ResetMakesFramesPlusFourteenAndThenRefuses) {
    PBufferEGLEnviroment environment(kPbufferSize, kPbufferSize, nullptr, &log_);
    GLTextureManager pool(&log_, &environment);
    pool.reset(6);
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(pool.get_gltexture(), nullptr) << i;
    EXPECT_FALSE(logged("GLTextureManager size is error"));
    EXPECT_EQ(pool.get_gltexture(), nullptr);
    EXPECT_TRUE(logged("GLTextureManager size is error"));

    // A new budget replaces the textures handed out, in both lists.
    pool.reset(5);
    // 5 + 14 = 19: nothing of the earlier budget of 20 is added to the new one.
    EXPECT_EQ(drain(pool).size(), 19u);
    pool.destory_textures();
}

TEST_F(TextureManagerTest, RestoreRebuildsOnlyAnEmptiedPool) {
    PBufferEGLEnviroment environment(kPbufferSize, kPbufferSize, nullptr, &log_);
    GLTextureManager never_reset(&log_, &environment);
    // Without an earlier reset there is no budget to rebuild from.
    never_reset.restore();
    EXPECT_EQ(never_reset.get_gltexture(), nullptr);

    GLTextureManager pool(&log_, &environment);
    pool.reset(2);
    ASSERT_NE(pool.get_gltexture(), nullptr);
    pool.restore();
    // 2 + 14 = 16 less the one taken above; a rebuild here would have given 16 again.
    EXPECT_EQ(drain(pool).size(), 15u) << "a pool still holding textures is left alone";

    pool.destory_textures();
    EXPECT_EQ(pool.get_gltexture(), nullptr);
    pool.restore();
    EXPECT_EQ(drain(pool).size(), 16u);
    pool.destory_textures();
}

TEST_F(TextureManagerTest, TexturesAreDeletedInThePoolsContext) {
    PBufferEGLEnviroment environment(kPbufferSize, kPbufferSize, nullptr, &log_);
    // Created with the first context as its share partner, so glIsTexture answers here for names
    // the pool made there.
    PBufferEGLEnviroment shared(kPbufferSize, kPbufferSize, environment.get_context(), &log_);
    std::vector<unsigned> names;
    {
        GLTextureManager pool(&log_, &environment);
        pool.reset(0);
        for (unsigned name : drain(pool))
            names.push_back(name);
        ASSERT_EQ(names.size(), 14u);
        ASSERT_TRUE(shared.activate());
        for (unsigned name : names)
            EXPECT_TRUE(glIsTexture(name));
        // Released before the pool goes out of scope, so the pool's destructor does not find this
        // context current.
        ASSERT_TRUE(shared.inactivate());
        // Deleting the pool without destory_textures still frees every texture.
    }
    ASSERT_TRUE(shared.activate());
    for (unsigned name : names)
        EXPECT_FALSE(glIsTexture(name)) << name;
    EXPECT_TRUE(shared.inactivate());
    EXPECT_FALSE(logged("destroy texture error"));
}

TEST_F(TextureManagerTest, PoolWithoutContextMakesNothing) {
    PBufferEGLEnviroment broken(-1, -1, nullptr, &log_);
    GLTextureManager pool(&log_, &broken);
    pool.reset(4);
    EXPECT_EQ(pool.get_gltexture(), nullptr);
    EXPECT_TRUE(logged("GLTextureManager size is error"));
}

}  // namespace
}  // namespace ZMedia

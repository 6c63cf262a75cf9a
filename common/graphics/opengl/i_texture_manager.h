/*
 * Lets an owner rebuild or empty a texture pool through an interface.
 */
#pragma once

namespace ZMedia {

class ITextureManager {
public:
    virtual ~ITextureManager() = default;
    virtual void reset(int count) = 0;
    virtual void destory_textures() = 0;
};

}  // namespace ZMedia

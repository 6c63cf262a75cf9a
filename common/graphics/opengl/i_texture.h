/*
 * Common base that lets a texture be destroyed through a base pointer.
 */
#pragma once

namespace ZMedia {

class ITexture {
public:
    virtual ~ITexture() = default;
};

}  // namespace ZMedia

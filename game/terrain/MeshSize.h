// Scene data: a mesh slot that an author points at to read a model's size. No behaviour.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class MeshFilter;
}

namespace trayek {

class MeshSize : public eng::Component {
  public:
    eng::MeshFilter* mesh = nullptr;

    static void Register();
};

}  // namespace trayek

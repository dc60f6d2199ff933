// Registers the camera components with the type registry.
#include "engine/cameras/VirtualCamera.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

const bool kCameraTypes = [] {
    RegisterType<VirtualCamera, Behaviour>("VirtualCamera", [](TypeBuilder<VirtualCamera>& t) {
        t.Field("Priority", &VirtualCamera::Priority)
            .Field("FieldOfView", &VirtualCamera::FieldOfView)
            .Field("Follow", &VirtualCamera::Follow)
            .Field("LookAt", &VirtualCamera::LookAt);
    });
    return true;
}();

}  // namespace
}  // namespace engine

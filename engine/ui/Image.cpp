#include "engine/ui/Image.h"

namespace engine {

void Image::SetFillAmount(float value) {
    fillAmount_ = Clamp01(value);
}

}  // namespace engine

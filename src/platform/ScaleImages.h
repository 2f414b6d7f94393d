// ScaleImagesSize: image lists under a component follow a window's scale, always from their first size.
#pragma once

#include <cstdint>

class TComponent;

// Resizes by M / D every image list owned (directly or further down) by Component, and the list of
// every menu it owns wherever that list belongs. The new size is worked out from the list's size
// when first met, so repeated changes do not drift.
void ScaleImagesSize(TComponent& Component, int32_t M, int32_t D);

/*
 * Holds the one list of sorting layers, which starts as a single Default layer and returns to that
 * on a static reset.
 */
#include "Engine/SortingLayer.h"

#include "Engine/Application.h"

namespace Engine {

namespace {

std::vector<SortingLayer> DefaultLayers() {
    return {SortingLayer{0, "Default"}};
}

std::vector<SortingLayer>& Current() {
    static std::vector<SortingLayer> layers = DefaultLayers();
    static const bool registered = (RegisterStaticReset([] { layers = DefaultLayers(); }), true);
    (void)registered;
    return layers;
}

} // namespace

const std::vector<SortingLayer>& SortingLayer::Layers() {
    return Current();
}

void SortingLayer::SetLayers(std::vector<SortingLayer> layers) {
    // An empty list becomes the default one, so Layers never returns an empty list.
    Current() = layers.empty() ? DefaultLayers() : std::move(layers);
}

} // namespace Engine

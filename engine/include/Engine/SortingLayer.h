#pragma once

#include <string>
#include <vector>

namespace Engine {

// The project's sorting layers, in drawing order. Without a project list there is one,
// "Default", with id 0.
struct SortingLayer {
    int id = 0;
    std::string name;

    static const std::vector<SortingLayer>& Layers();
    // Replaces the list (the project's authoring data); an empty list keeps "Default".
    static void SetLayers(std::vector<SortingLayer> layers);
};

} // namespace Engine

#pragma once
// The fifty shipped house models of the category "Classic  House", from a few parametric
// archetypes (cottage, town house, barn, tower, lighthouse, windmill, shop, chapel, gate, ...)
// with their own sizes and palettes. The list is ordered by part count, smallest first.

#include <string>
#include <vector>

#include "authoring/authoring_scene.h"

namespace bloc::houses {

struct CatalogueEntry {
  std::string title;     // what the model is, for the people who look at the catalogue
  AuthoringModel model;  // its root is named by its place in the catalogue, "0" to "49"
};

std::vector<CatalogueEntry> makeCatalogue();

}  // namespace bloc::houses

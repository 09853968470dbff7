#pragma once
// The templates of the shop, the fuel shop, the piece rates, the common reward popup and the
// desktop store's purchase screen.
namespace engine {
class Resources;
}

void RegisterShopTemplates(engine::Resources& resources);

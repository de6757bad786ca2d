// The main menu's way to and from its graphics page.
#include "input/VR_ButtonDecorator.h"
#include "ui/GraphicsMenu.h"
#include "ui/ListButton.h"
#include "ui/MainMenu.h"

namespace {
constexpr float kBackSeconds = 0.3f;
constexpr float kForwardSeconds = 0.5f;
}  // namespace

void MainMenu::GraphicsListeners() {
  GraphicsMenu* page = graphicsMenu.get();
  if (!page) return;
  Bind(graphicsButton.get(), [this] {
    GraphicsMenu* g = graphicsMenu.get();
    if (!g) return;
    g->Refresh();  // fullscreen may have been toggled by key since
    ListButton* preset = g->selectors[static_cast<size_t>(GraphicsMenu::Part::Preset)].get();
    SwitchMenus(CG_SettingsMenu.get(), CG_GraphicsSettings.get(), kForwardSeconds,
                preset ? preset->rightArrowBtn.get() : nullptr);
  });
  Bind(page->backButton.get(), [this] {
    SwitchMenus(CG_GraphicsSettings.get(), CG_SettingsMenu.get(), kBackSeconds, graphicsButton.get());
  });
}

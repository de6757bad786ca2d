// The hangar page and the confirm dialog of the main menu, built into the menu's canvas: the
// page around the plane on the stand (selectors on the left, ratings and weapons on the
// right, currency and title at the top, leave and fly at the bottom), and the modal dialog.
// Also the harness's "hangar" and "confirm" snapshot sections.
#pragma once

#include <memory>

class ButtonSoundConfig;
class ConfirmMenu;
class GameObject;
class HangarMenu;
struct HangarSet;

// The page's panel (CG_Hangar) is built shown; the main menu hides it at start. The menu
// component sits on an object of its own under `canvasRoot`, so it starts with the scene
// whichever panel is shown.
HangarMenu* BuildHangarPage(GameObject* canvasRoot, const HangarSet& set,
                            const std::shared_ptr<const ButtonSoundConfig>& sounds);
// The dialog's panel is its home group (CG_Confirm); drawn over every page of the canvas.
ConfirmMenu* BuildConfirmDialog(GameObject* canvasRoot, HangarMenu* hangar,
                                const std::shared_ptr<const ButtonSoundConfig>& sounds);

void RegisterHangarPage();

/*
 * Small building blocks for UI made in code: each creates a child object under a parent, sets its
 * rectangle and returns the object or its text for further changes.
 */
#include "content/templates/UiKit.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  RectTransform::Of(*go).Place(anchor, size, offset);
  return go;
}

GameObject* RimmedPanel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset,
                        const Color& rim, const Color& fill) {
  GameObject* panel = Element(parent, name, anchor, size, offset);
  panel->AddComponent<Image>()->color = rim;
  // The background is 4 units smaller and centred, so 2 units of rim show on each side: a 200 by
  // 50 panel gets a 196 by 46 fill.
  auto* back = Element(panel, "Background", {0.5f, 0.5f}, size - Vector2(4, 4))->AddComponent<Image>();
  back->color = fill;
  // Leaves pointer hits to the rim image, which covers the whole panel.
  back->raycastTarget = false;
  return panel;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& s, int size, TextAnchor align,
            const Color& color, FontStyle style) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  // Fills the parent, so the alignment alone decides where the text sits.
  RectTransform::Of(*go).Stretch();
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->fontStyle = style;
  t->alignment = align;
  t->wrap = false;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

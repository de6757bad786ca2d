/*
 * Creates UI objects under a parent: one placed by anchor, size and offset, and a text stretched
 * over its whole parent, so a label is positioned by positioning the element that holds it.
 */
#include "content/UiKit.h"

#include "platform/GameObject.h"
#include "platform/RectTransform.h"

GameObject* Element(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size, Vector2 offset) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  RectTransform::Of(*go).Place(anchor, size, offset);
  return go;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& s, int size, TextAnchor align,
            const Color& color, FontStyle style) {
  GameObject* go = GameObject::Create(name, &parent->transform());
  RectTransform::Of(*go).Stretch();
  auto* t = go->AddComponent<Text>();
  t->text = s;
  t->fontSize = size;
  t->fontStyle = style;
  t->alignment = align;
  t->wrap = false;
  t->color = color;
  // Keeps the text out of pointer hits, so a press on a label reaches the control behind it.
  t->raycastTarget = false;
  return t;
}

#include "platform/ui/GUI.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/ui/UiDraw.h"
#include "platform/window/Screen.h"

namespace GUI {
Color color = Color::White();
Matrix4 matrix{1.0f};

void DrawTexture(const Rect& position, const Texture* image) {
  if (!image) return;
  const float h = static_cast<float>(Screen::height);
  // Counter-clockwise from the bottom left as seen on the screen; in GUI coordinates the
  // bottom edge is the one at y + height.
  const Vector2 gui[4] = {{position.xMin(), position.yMax()},
                          {position.xMax(), position.yMax()},
                          {position.xMax(), position.yMin()},
                          {position.xMin(), position.yMin()}};
  const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  UiVertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vector4 p = matrix * Vector4(gui[i], 0, 1);
    v[i] = {{p.x, h - p.y, 0}, uv[i], color};
  }
  UiDraw::AddQuad(UiSpace::Screen, v, image);
}

void ResetState() {
  color = Color::White();
  matrix = Matrix4(1.0f);
}
}  // namespace GUI

namespace GUIUtility {
void RotateAroundPivot(float angle, const Vector2& pivotPoint) {
  const Vector3 pivot(pivotPoint, 0);
  const Matrix4 turn = glm::translate(Matrix4(1.0f), pivot) * glm::mat4_cast(Quat::Euler(0, 0, angle)) *
                       glm::translate(Matrix4(1.0f), -pivot);
  GUI::matrix = turn * GUI::matrix;
}
}  // namespace GUIUtility

// GPU copies of meshes: one vertex array per mesh, uploaded at its first draw and again after
// MarkModified. Only the GL renderer uses this, with its context current.
#pragma once

class Mesh;

namespace MeshGL {
// Installs the hook that frees a mesh's GL objects when the mesh dies.
void Attach();
// Frees every mesh's GL objects and marks the meshes for upload again (the context is going).
void Detach();
// Binds the mesh's vertex array, uploading it if needed; returns the number of indices to
// draw (0 for an empty mesh or one whose indices point past its vertices).
int Bind(Mesh& mesh);
}  // namespace MeshGL

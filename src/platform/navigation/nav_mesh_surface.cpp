#include "platform/navigation/nav_mesh_surface.h"

#include "platform/field_codec.h"
#include "platform/navigation/navigation_world.h"
#include "platform/world.h"

namespace platform {

void NavMeshSurface::Describe(TypeInfo<NavMeshSurface>&) {}
PLATFORM_COMPONENT(NavMeshSurface);

// The navigation world must exist before the scene-loaded callback, which builds the mesh.
void NavMeshSurface::Awake() { world().system<NavigationWorld>(); }

}  // namespace platform

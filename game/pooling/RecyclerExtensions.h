// Pool operations on any scene object, as traffic and effects call them: hand it back, or ask
// whether a pool handed it out.
#pragma once

namespace eng {
class GameObject;
}

namespace trayek {

/// Hands `go` back to the pool that handed it out (through RecyclerManager::Instance()).
void Recycle(eng::GameObject* go);
/// Whether a pool of RecyclerManager::Instance() handed `go` out.
bool IsOnPool(const eng::GameObject* go);

}  // namespace trayek

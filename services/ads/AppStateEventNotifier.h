// Tells the advert placements when the application goes to the background and comes back, from
// the window's focus and minimise events (through the engine's application services).
#pragma once
#include <functional>

namespace svc {

enum class AppState { Foreground, Background };
const char* AppStateName(AppState state);

class AppStateEventNotifier {
  public:
    using Handler = std::function<void(AppState)>;
    /// The handler hears every change from now on; the id removes it.
    static int Subscribe(Handler handler);
    static void Unsubscribe(int id);
    /// Tells every handler (the application services call it; tests may too).
    static void Notify(AppState state);
    static int subscriberCount();
    /// Listens to the next engine's application services afresh (AdNetwork::Reset calls it).
    static void ResetForNewRun();
};

}  // namespace svc

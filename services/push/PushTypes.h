// The words of the push-messaging service: the outcome of its dependency check, a received
// message and the arguments of its two events.
#pragma once
#include <map>
#include <string>

namespace svc {

/// What the dependency check found; only Available lets messaging start.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

/// The status's name for log lines ("UnavailablePermission").
const char* DependencyStatusName(DependencyStatus status);

struct PushMessage {
    std::string from;       // the sender
    std::string messageId;  // the sender's id of the message, or the inbox file's name
    std::string notificationTitle;
    std::string notificationBody;
    std::map<std::string, std::string> data;  // the message's key-value payload
};

struct MessageReceivedEventArgs {
    PushMessage message;
};

struct TokenReceivedEventArgs {
    std::string token;  // the registration token: never logged, stored or sent anywhere
};

}  // namespace svc

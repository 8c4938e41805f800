/*
 * Makes the channel its own queue's waker.
 */
#include "forms/folder_listing_channel.h"

#include <utility>

namespace yanzhou::forms {

// The queue's constructor calls nothing on *this.
FolderListingChannel::FolderListingChannel(std::function<void()> wake)
    : wake_(std::move(wake)), queue_(*this, [](int) {}) {}

}  // namespace yanzhou::forms

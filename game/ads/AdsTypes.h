// The list of advert, consent and push component types.
#pragma once

namespace trayek {

/// Registers the component types of this folder.
void RegisterAdsTypes();

}  // namespace trayek

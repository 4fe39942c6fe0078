#pragma once

namespace quarlen {

// Whether an entry serves every frame of the run (a decoded sound) or is made for frames of one
// size and pixel format (a scaled image, a laid-out screen), one entry per frame shape.
enum class AssetScope { run, frame };

// Names one entry of an AssetStore, the type it holds and its scope. Declare each key once, as a
// constexpr object beside the code that makes the entry, and hand that object to every request:
// the name is never typed twice, so a slip of the keyboard cannot build a second copy of an
// entry. Entries are told apart by name, type and scope: keep names unique among keys of a type.
template <typename T, AssetScope SCOPE = AssetScope::run>
struct AssetKey {
    const char* name;
};

template <typename T>
using FrameAssetKey = AssetKey<T, AssetScope::frame>;

}  // namespace quarlen

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Inside the platform layer: the pieces of folder listing that each platform gives.
namespace yanzhou::platform {

// A name folded to lower case, as list boxes compare names: code unit for code unit where the
// fold keeps a character within one unit.
std::u16string FoldForListBox(std::u16string_view name);

// Sorts names in list-box order (see ListBoxLess), each name's key made once.
void SortForListBox(std::vector<std::string>& names);

}  // namespace yanzhou::platform

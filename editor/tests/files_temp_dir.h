// The platform's file fixtures under the editor tests' names.
#pragma once

#include "pc_test/file_fixtures.h"

namespace mozaiq::testing {

using TempDir = pc::test::TempFolder;
using pc::test::FileSizeLimit;
using CurrentDir = pc::test::CurrentFolder;
using pc::test::ReadBytes;
using pc::test::ReadText;
using pc::test::WriteBytes;

}  // namespace mozaiq::testing

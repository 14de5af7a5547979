// A file that has no name until it is finished: made unnamed (O_TMPFILE)
// where the file system can, else under a hidden name that is removed on
// every path but a kill, by the stop-signal handler too.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "files/unique_fd.h"

namespace pc::dos::detail {

class TemporaryFile {
 public:
  // A new file in `folder`; its hidden name, where it needs one, is made from
  // `stem`; `mode` as for creating a file. Nothing, with errno set, when it
  // cannot be made.
  static std::optional<TemporaryFile> Make(int folder, std::string_view stem, mode_t mode);

  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile();  // closed; removed unless it took a name

  int Fd() const { return fd_.Get(); }

  // The finished file takes `name` in its folder, replacing any entry of
  // that name. False, with errno set, when it cannot.
  bool RenameOver(const std::string& name);
  // The same for a name no entry is expected to have: an unnamed file is
  // then linked in at once, with no name of its own at any time.
  bool TakeNewName(const std::string& name);
  // The finished file takes a name no entry had, `prefix` and the stem with
  // random letters, which it returns. Nothing, with errno set, when it cannot.
  std::optional<std::string> LinkUnderUniqueName(std::string_view prefix);

 private:
  TemporaryFile(UniqueFd folder, UniqueFd fd, std::string_view stem, std::string hidden, int slot);
  bool LinkUnnamed(const std::string& name);
  bool LinkAs(const std::string& name);  // EEXIST when an entry has the name
  void DropName();                       // removes its own name
  void ForgetName();                     // once the name is gone

  UniqueFd folder_;
  UniqueFd fd_;
  std::string stem_;
  std::string hidden_;  // its name while it has one of its own
  int slot_ = -1;       // where the stop-signal handler finds that name
};

}  // namespace pc::dos::detail

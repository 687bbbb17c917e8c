// The zip component: writes a self-extracting archive of the files in its
// list: the stub's bytes, a configuration block, then a standard zip
// archive (deflate) whose offsets count from the first byte of the file.
#pragma once

#include "vcl/classes.h"

namespace vcl {

// A failure of the archive writer, with the text the person sees.
class EZipPackError : public Exception {
 public:
  using Exception::Exception;
};

class TZipPack : public TComponent {
 public:
  explicit TZipPack(TComponent* owner = nullptr) : TComponent(owner) {}

  // The files that the next archive holds; emptied after each archive.
  TStringList FilesList;
  // False: entries are named by the file's bare name.
  bool StorePaths = true;
  // Deflate level, 1 (fastest) to 9 (smallest).
  int PackLevel = 6;
  // Folder for the temporary stub copy; empty: the system's temporary
  // folder.
  String TempPath;

  // Writes stub + block + zip archive to output. Returns the number of files
  // written; raises with the platform's texts on failure, after deleting a
  // partly written output and the temporary file. Without ZIP64 the whole
  // archive must stay below 4 GB: a file that would pass that is refused by
  // name. FilesList is empty afterwards, whether or not the call succeeded.
  int BuildSfxArchive(const String& stub, const String& output, const void* block, unsigned length);
};

}  // namespace vcl

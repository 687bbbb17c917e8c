#include "compiler/makesfx.h"

#include <memory>

#include "compiler/sfxcfg.h"
#include "vcl/files.h"
#include "vcl/paths.h"

using namespace vcl;

namespace {

[[noreturn]] void cannotwrite(const String& exefile, unsigned long error) {
  throw EPuzzleWriteError("The puzzle " + exefile + " could not be written.  " + SystemReason(error) + ".");
}

}  // namespace

void makesfx(TZipPack& zip, const String& tempexe, const String& exefile, const String& programfolder) {
  const String stub = programfolder + "ZipSFX32.bin";
  // Moving the archive into place would replace the file that it was made from.
  if (SameFileName(exefile, tempexe) || SameFileName(exefile, stub)) throw EFCreateError(exefile);
  TFileReplacement puzzle(exefile);
  if (puzzle.Error()) cannotwrite(exefile, puzzle.Error());
  // The zip component writes the temporary file's path itself.
  if (!puzzle.Close()) cannotwrite(exefile, puzzle.Error());

  zip.FilesList.Add(tempexe);
  zip.StorePaths = false;

  auto config = std::make_unique<TSFXConfig>(nullptr);
  config->UserCanDisableCmdLine = false;
  config->UserCanChooseFiles = false;
  config->UserCanChangeOverwrite = false;
  config->OverwriteMode = omAlways;
  config->AutoExtract = true;
  config->Caption = "";
  config->DefaultPath = "";
  config->CmdLine = ExtractFileName(tempexe);
  config->InfoText = "";
  config->InfoTitle = "";
  config->BuildConfigBlock();

  zip.BuildSfxArchive(stub, puzzle.TemporaryName(), config->ConfigBlock.get(), config->ConfigBlockSize);
  if (!puzzle.Commit()) cannotwrite(exefile, puzzle.Error());
}

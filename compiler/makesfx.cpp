// Packing the working player into the finished Windows puzzle: the stub
// ZipSFX32.bin, its configuration block, then a zip archive of the player.
#include <memory>

#include "compiler/sfxcfg.h"
#include "maker/pfform.h"
#include "vcl/files.h"
#include "vcl/paths.h"

using namespace vcl;

void Tpfmain::makesfx() {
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

  const String stub = programfolder() + "ZipSFX32.bin";
  if (FileExists(exefile)) DeleteFile(exefile);
  zip.BuildSfxArchive(stub, exefile, config->ConfigBlock.get(), config->ConfigBlockSize);
}

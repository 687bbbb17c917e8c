#include "compiler/makesfx.h"

#include <memory>

#include "compiler/sfxcfg.h"
#include "vcl/files.h"
#include "vcl/paths.h"

using namespace vcl;

void makesfx(TZipPack& zip, const String& tempexe, const String& exefile, const String& programfolder) {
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

  const String stub = programfolder + "ZipSFX32.bin";
  if (FileExists(exefile)) DeleteFile(exefile);
  zip.BuildSfxArchive(stub, exefile, config->ConfigBlock.get(), config->ConfigBlockSize);
}

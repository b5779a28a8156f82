/*
 * Runs the text printing devices against a fake lp script and plain files, then compares what they
 * received with EncodeEscP of the same document. The fixture gives each test its own folder and a
 * one-page document. FakeLp records the arguments and the input in that folder before its tail
 * decides the exit status, so both success and failure can be played. Message turns a failed
 * Output into its text.
 */
#include "platform/print/text_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/exceptions.h"
#include "core/textfile.h"
#include "platform/print/escp.h"
#include "platform/print/system_services.h"

namespace kapro::print {
namespace {

namespace fs = std::filesystem;

class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests of this fixture don't meet in one
    // folder. SetUp clears what an interrupted run may have left.
    dir = fs::temp_directory_path() /
          ("kapro-print-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    document.pages.emplace_back();
    document.pages.back().Write(1, 1, "Pedido nº 1", DefaultStyle(TSize::S10cpp, {}));
  }
  void TearDown() override { fs::remove_all(dir); }

  // A stand-in for lp: writes its arguments, one a line, and its input to files, then runs
  // `tail` (a shell fragment of the test's own).
  std::string FakeLp(const std::string& tail) {
    const fs::path script = dir / "lp";
    // One argument a line lets a test see where each argument ends. Reading all of the input
    // before `tail` runs means the sender isn't cut off by an early exit.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                          << (dir / "args").string() << "'\ncat > '" << (dir / "input").string()
                          << "'\n"
                          << tail << "\n";
    fs::permissions(script, fs::perms::owner_all);
    return script.string();
  }

  // The text "no error" stands for a device that did not fail, so a comparison with the expected
  // message then fails readably.
  std::string Message(TextDevice& device) {
    try {
      device.Output(document);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "no error";
  }

  fs::path dir;
  TextDocument document;
};

TEST_F(DevicesTest, RawQueueSendsTheStreamWithArgumentsAsAList) {
  // The title holds shell syntax on purpose: it must arrive as one argument, with $HOME unexpanded
  // and nothing run after the semicolon.
  RawQueueDevice device("matricial", 2, "Impressão; rm -rf $HOME", FakeLp("exit 0"));
  device.Output(document);
  EXPECT_EQ(ReadFileBytes(dir / "args"),
            "-d\nmatricial\n-n\n2\n-o\nraw\n-t\nImpressão; rm -rf $HOME\n");
  EXPECT_EQ(ReadFileBytes(dir / "input"), EncodeEscP(document));
}

TEST_F(DevicesTest, RawQueueFailuresGiveAClearMessage) {
  RawQueueDevice missing("NAO_EXISTE", 1, "",
                         FakeLp("echo 'lp: The printer or class does not exist.' >&2; exit 1"));
  EXPECT_EQ(Message(missing),
            "Não foi possível imprimir na impressora \"NAO_EXISTE\": lp: The printer or class does "
            "not exist.");
  // With nothing on the error output the message falls back to a general reason, where the case
  // above quotes lp's own words.
  RawQueueDevice silent("fila", 1, "", FakeLp("exit 3"));
  EXPECT_EQ(Message(silent),
            "Não foi possível imprimir na impressora \"fila\": a fila recusou o trabalho");
  RawQueueDevice noProgram("fila", 1, "", (dir / "sem-lp").string());
  EXPECT_NE(
      Message(noProgram).find("Não foi possível imprimir na impressora \"fila\": o programa \"" +
                              (dir / "sem-lp").string() + "\" não pôde ser executado"),
      std::string::npos);
}

TEST_F(DevicesTest, FileGetsTheStreamOncePerCopy) {
  const fs::path file = dir / "nota.prn";
  FileDevice(file, 2).Output(document);
  EXPECT_EQ(ReadFileBytes(file), EncodeEscP(document) + EncodeEscP(document));
}

TEST_F(DevicesTest, AnUnwritableFileGivesAClearMessageAndLeavesNoFile) {
  const fs::path file = dir / "sem-pasta" / "nota.prn";
  FileDevice device(file, 1);
  const std::string message = Message(device);
  // rfind with position 0 tests for a prefix; the system's reason after the colon is left open.
  EXPECT_EQ(message.rfind("Não foi possível criar o arquivo \"" + file.string() + "\": ", 0), 0u)
      << message;
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(DevicesTest, SystemServicesSendAPathToAFileAndANameToAQueue) {
  SystemTextPrinterServices services;
  const fs::path file = dir / "saida.prn";
  services.Printer(file.string(), 1, "")->Output(document);
  EXPECT_EQ(ReadFileBytes(file), EncodeEscP(document));
  // "LPT1" has no folder part and becomes a queue, where the full path above became a file.
  EXPECT_NE(dynamic_cast<RawQueueDevice*>(services.Printer("LPT1", 1, "").get()), nullptr);
}

}  // namespace
}  // namespace kapro::print

#include "platform/elf_check.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

using test_support::read_bytes;

// The real library with one damage done to its bytes.
struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
};

Elf64_Ehdr& header_of(std::string& bytes) {
    return *reinterpret_cast<Elf64_Ehdr*>(bytes.data());
}

Elf64_Phdr& segment_of(std::string& bytes, int index) {
    const Elf64_Ehdr& header = header_of(bytes);
    return *reinterpret_cast<Elf64_Phdr*>(bytes.data() + header.e_phoff +
                                          static_cast<std::size_t>(index) * sizeof(Elf64_Phdr));
}

// Where the last byte of any segment lies: a file cut anywhere before it lacks a part the loader
// would map.
std::size_t end_of_segments(std::string bytes) {
    std::size_t end = 0;
    for (int i = 0; i < header_of(bytes).e_phnum; ++i) {
        const Elf64_Phdr& segment = segment_of(bytes, i);
        end = std::max<std::size_t>(end, segment.p_offset + segment.p_filesz);
    }
    return end;
}

TEST(ElfCheck, TheBuiltLibraryPasses) {
    EXPECT_EQ(platform::elf_load_problem(ZEM_KELVRA_FILE), std::nullopt);
}

TEST(ElfCheck, EveryDamageIsRefusedBeforeTheLoaderSeesIt) {
    const std::string intact = read_bytes(ZEM_KELVRA_FILE);
    ASSERT_GT(intact.size(), 64u * 1024);
    const Damage damages[] = {
        {"first 20 kB", [](std::string& b) { b.resize(20 * 1024); }},
        {"one byte short of its segments",
         [](std::string& b) { b.resize(end_of_segments(b) - 1); }},
        {"header only", [](std::string& b) { b.resize(sizeof(Elf64_Ehdr)); }},
        {"ten bytes", [](std::string& b) { b.resize(10); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"not ELF", [](std::string& b) { b[1] = 'X'; }},
        {"32-bit class", [](std::string& b) { b[EI_CLASS] = ELFCLASS32; }},
        {"big-endian", [](std::string& b) { b[EI_DATA] = ELFDATA2MSB; }},
        {"other machine", [](std::string& b) { header_of(b).e_machine = EM_ARM; }},
        {"executable", [](std::string& b) { header_of(b).e_type = ET_EXEC; }},
        {"headers far away", [](std::string& b) { header_of(b).e_phoff = ~0ull - 8; }},
        {"too many headers", [](std::string& b) { header_of(b).e_phnum = 0xFFFE; }},
        {"odd header size", [](std::string& b) { header_of(b).e_phentsize = 40; }},
        {"segment past the end", [](std::string& b) { segment_of(b, 0).p_offset = b.size() - 16; }},
        {"segment of wrapping size",
         [](std::string& b) { segment_of(b, 1).p_filesz = ~0ull - 100; }},
    };
    test_support::TempFolder folder;
    for (const Damage& damage : damages) {
        std::string bytes = intact;
        damage.apply(bytes);
        const auto file = folder.write_file("libKelvra.so", bytes);
        EXPECT_NE(platform::elf_load_problem(file.string()), std::nullopt) << damage.what;
    }
}

TEST(ElfCheck, WhatIsNoFileAtAllIsRefusedWithoutWaiting) {
    test_support::TempFolder folder;
    const auto fifo = folder / "libKelvra.so";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_NE(platform::elf_load_problem(fifo.string()), std::nullopt);
    EXPECT_NE(platform::elf_load_problem(folder.path().string()), std::nullopt);
    EXPECT_NE(platform::elf_load_problem((folder / "missing.so").string()), std::nullopt);
}

}  // namespace

/*
 * Checks that the peak memory reading counts only what is taken after the reset: 96 MB before it
 * must not show, 64 MB after it must.
 */
#include "bench/piccomemoria.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr size_t kMb = 1024 * 1024;

// Takes `mb` megabytes, touched so that they are resident, and gives them back.
void Occupa(size_t mb)
{
    const std::unique_ptr<char[]> blocco(new char[mb * kMb]);
    std::memset(blocco.get(), 1, mb * kMb);
    // Tells the compiler that the block is read, so it cannot drop the memset and leave the pages
    // untouched.
    asm volatile("" : : "r"(blocco.get()) : "memory");
}

TEST(PiccoMemoria, MisuraSoloLaParteDopoLAzzeramento)
{
    Occupa(96);
    PiccoMemoria picco;
    if (!picco.Azzerato()) GTEST_SKIP() << "il sistema non azzera il picco";
    EXPECT_LT(picco.CrescitaKb(), long(32 * 1024)) << "il picco di prima conta ancora";
    Occupa(64);
    EXPECT_GE(picco.CrescitaKb(), long(48 * 1024));
    EXPECT_GE(picco.PiccoKb(), picco.InizioKb() + picco.CrescitaKb() - 1);
    EXPECT_TRUE(picco.Testo().startsWith(QStringLiteral("picco ")));
}

}  // namespace

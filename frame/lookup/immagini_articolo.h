#pragma once

#include <QString>

class VelAiutoDecod;

// Article images in the lookup window. For "Articolo", when the user's
// setting "Immagini" (section "Articoli") is "S", the decoder is told to show
// the image of each article: from the folder of INI [Base] "DirImgArt" (or
// "DirImmagini"), on the side "ImgDove" gives ("A" top, "B" bottom, "S" left,
// anything else right), in a margin of "ImgSpazio" twips at most half the
// screen, with the ratio "ImgRapVertOriz" and the real-size flag
// "ImgDimReali". Every other lookup shows no image. The settings are read
// once per run; a setting that cannot be read is skipped.
void PreparaImmagini(const QString& identificativo, VelAiutoDecod& decoder);

// No image in the next lookups (the end of every lookup).
void SpegniImmagini(VelAiutoDecod& decoder);

#pragma once

// Lookup style: browse and pick only, or with the condition panel shown.
enum pgStyle { pgSingle, pgWordSearch };

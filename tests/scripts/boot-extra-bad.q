extra-defined: true
undefined-in-module

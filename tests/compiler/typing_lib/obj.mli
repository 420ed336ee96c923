type obj;;
external repr : 'a -> obj = "%identity";;
external magic : 'a -> 'b = "%identity";;
